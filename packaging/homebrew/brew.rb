# A stand-in for Homebrew, enough to install the release's formula on Linux
# and run its test block, as `brew install --build-from-source` and
# `brew test` do on a Mac: the tarball is the one the formula names, taken
# from where it lies, refused unless its SHA-256 is the formula's; it is
# unpacked, built and installed by the formula's own steps into a prefix of
# its own, each program it runs a dependency it declares, as on a Mac that
# has nothing else; then tested with Homebrew's helpers and Minitest's
# assertions, and tested again without each FILE of the prefix given, which
# must fail.
#   ruby brew.rb FORMULA TARBALL SCRATCH [FILE...]
require "digest"
require "fileutils"
require "minitest"
require "pathname"

formula_file, tarball, scratch, *checked_files = ARGV
abort "usage: ruby brew.rb FORMULA TARBALL SCRATCH [FILE...]" unless scratch

# What a formula declares and calls, as Homebrew's Formula class has it.
class Formula
  include Minitest::Assertions
  attr_accessor :assertions

  class << self
    attr_reader :stanzas, :test_block, :dependencies

    %i[desc homepage url sha256 license].each do |stanza|
      define_method(stanza) { |value| (@stanzas ||= {})[stanza] = value }
    end

    def depends_on(dependency)
      name = dependency.is_a?(Hash) ? dependency.keys.first : dependency
      (@dependencies ||= []) << name
    end

    def test(&block)
      @test_block = block
    end
  end

  attr_reader :prefix

  def initialize(prefix)
    @prefix = Pathname(prefix)
    @assertions = 0
  end

  def bin = prefix/"bin"
  def man = prefix/"share/man"
  def man1 = man/"man1"

  def std_cmake_args
    %W[-DCMAKE_INSTALL_PREFIX=#{prefix} -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_BUILD_TYPE=Release
       -DCMAKE_FIND_FRAMEWORK=LAST -DCMAKE_VERBOSE_MAKEFILE=ON -Wno-dev -DBUILD_TESTING=OFF]
  end

  # A step that fails stops the install, as Homebrew's does. What it runs,
  # and the build tool CMake is told to generate for, a Mac has only if the
  # formula depends on it.
  def system(*args)
    needed = [args.first]
    generator = args.index("-G")
    needed << args[generator + 1].downcase if generator
    missing = needed - (self.class.dependencies || [])
    abort "#{missing.join(", ")}: not a dependency of the formula" unless missing.empty?

    Kernel.system(*args, exception: true)
  end

  # Homebrew's: the command's output, with the input written to it and its
  # exit status asserted when one is given.
  def pipe_output(cmd, input = nil, result = nil)
    output = IO.popen(cmd, "w+") do |pipe|
      pipe.write(input) unless input.nil?
      pipe.close_write
      pipe.read
    end
    assert_equal result, $?.exitstatus unless result.nil?
    output
  end
end

load formula_file
formula_class = Formula.subclasses.first
stanzas = formula_class.stanzas
%i[desc homepage url sha256 license].each do |stanza|
  abort "#{formula_file}: no #{stanza}" unless stanzas[stanza]
end
unless File.basename(stanzas[:url]) == File.basename(tarball)
  abort "#{formula_file}: its url names #{File.basename(stanzas[:url])}, not #{File.basename(tarball)}"
end
actual = Digest::SHA256.file(tarball).hexdigest
unless stanzas[:sha256] == actual
  abort "#{formula_file}: SHA-256 mismatch: the formula says #{stanzas[:sha256]}, #{tarball} is #{actual}"
end

FileUtils.rm_rf(scratch)
FileUtils.mkdir_p("#{scratch}/source")
Kernel.system("tar", "-xzf", tarball, "-C", "#{scratch}/source", exception: true)
# Homebrew builds in the tarball's one top folder.
source = Dir["#{scratch}/source/*"].first
formula = formula_class.new("#{scratch}/prefix")
Dir.chdir(source) { formula.install }
Dir.chdir(scratch) { formula.instance_exec(&formula_class.test_block) }
assertions = formula.assertions
abort "#{formula_file}: its test asserts nothing" if assertions.zero?
checked_files.each do |file|
  path = formula.prefix/file
  abort "#{formula_file}: installs no #{file}" unless path.exist?
  File.rename(path, "#{path}.hidden")
  begin
    Dir.chdir(scratch) { formula.instance_exec(&formula_class.test_block) }
  rescue StandardError, Minitest::Assertion
    next
  ensure
    File.rename("#{path}.hidden", path)
  end
  abort "#{formula_file}: its test passes without #{file}"
end
puts "#{formula_file}: installed from #{File.basename(tarball)}, its test passed " \
     "(#{assertions} assertions), and fails without #{checked_files.join(", ")}"
