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
# Or, as `brew upgrade` does, the older formula installed into its keg
# (Cellar/libro/<version>) and linked into Homebrew's prefix, then the newer
# one, which must be of a later version, in its own keg, linked in the
# older's place, and the older keg removed: the prefix then holds links to
# the newer keg alone, every file of it, and the test block passes there.
#   ruby brew.rb upgrade OLDER_FORMULA OLDER_TARBALL NEWER_FORMULA NEWER_TARBALL SCRATCH
require "digest"
require "fileutils"
require "minitest"
require "pathname"

usage = "usage: ruby brew.rb FORMULA TARBALL SCRATCH [FILE...]\n" \
        "       ruby brew.rb upgrade OLDER_FORMULA OLDER_TARBALL NEWER_FORMULA NEWER_TARBALL SCRATCH"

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

# The formula of FORMULA_FILE, checked against TARBALL: its class.
def load_formula(formula_file, tarball)
  # Each formula in a module of its own, as the older and the newer one
  # name the same class.
  namespace = Module.new
  namespace.module_eval(File.read(formula_file), formula_file)
  formula_class = namespace.constants.map { |name| namespace.const_get(name) }.find { |c| c < Formula }
  abort "#{formula_file}: no formula" unless formula_class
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
  formula_class
end

# The formula built from TARBALL and installed by its own steps into
# PREFIX, in a scratch folder of its own, and tested there.
def install_formula(formula_file, formula_class, tarball, prefix, scratch)
  FileUtils.rm_rf(scratch)
  FileUtils.mkdir_p("#{scratch}/source")
  Kernel.system("tar", "-xzf", tarball, "-C", "#{scratch}/source", exception: true)
  # Homebrew builds in the tarball's one top folder.
  source = Dir["#{scratch}/source/*"].first
  Dir.chdir(source) { formula_class.new(prefix).install }
  run_test(formula_file, formula_class, prefix, scratch)
end

# The formula's test block run on PREFIX; the number of its assertions.
def run_test(formula_file, formula_class, prefix, scratch)
  formula = formula_class.new(prefix)
  Dir.chdir(scratch) { formula.instance_exec(&formula_class.test_block) }
  abort "#{formula_file}: its test asserts nothing" if formula.assertions.zero?
  formula.assertions
end

# The version Homebrew reads from the tarball's name.
def formula_version(formula_file, formula_class)
  version = File.basename(formula_class.stanzas[:url])[/-(\d+(?:\.\d+)*)\.tar\.gz\z/, 1]
  abort "#{formula_file}: its url names no version" unless version
  Gem::Version.new(version)
end

# The files of a folder, by their paths in it.
def files_in(folder)
  Dir.glob("**/*", File::FNM_DOTMATCH, base: folder).reject { |path| File.directory?("#{folder}/#{path}") }.sort
end

# `brew link`: every file of the keg linked into the prefix; a file there
# already is a conflict, which stops it.
def link_keg(keg, prefix)
  files_in(keg).each do |path|
    abort "#{prefix}/#{path}: already there, linking #{keg}" if File.symlink?("#{prefix}/#{path}") ||
                                                               File.exist?("#{prefix}/#{path}")
    FileUtils.mkdir_p(File.dirname("#{prefix}/#{path}"))
    File.symlink("#{keg}/#{path}", "#{prefix}/#{path}")
  end
end

# `brew unlink`: the prefix's links into the keg removed.
def unlink_keg(keg, prefix)
  files_in(prefix).each do |path|
    link = "#{prefix}/#{path}"
    File.delete(link) if File.symlink?(link) && File.readlink(link).start_with?("#{keg}/")
  end
end

if ARGV.first == "upgrade"
  _, older_formula, older_tarball, newer_formula, newer_tarball, scratch = ARGV
  abort usage unless scratch
  FileUtils.rm_rf(scratch)
  cellar = "#{scratch}/Cellar/libro"
  prefix = "#{scratch}/homebrew"
  older_class = load_formula(older_formula, older_tarball)
  newer_class = load_formula(newer_formula, newer_tarball)
  older_version = formula_version(older_formula, older_class)
  newer_version = formula_version(newer_formula, newer_class)
  abort "#{newer_formula}: version #{newer_version} is no upgrade of #{older_version}" unless newer_version > older_version
  older_keg = "#{cellar}/#{older_version}"
  newer_keg = "#{cellar}/#{newer_version}"
  install_formula(older_formula, older_class, older_tarball, older_keg, "#{scratch}/older")
  link_keg(older_keg, prefix)
  run_test(older_formula, older_class, prefix, scratch)

  install_formula(newer_formula, newer_class, newer_tarball, newer_keg, "#{scratch}/newer")
  unlink_keg(older_keg, prefix)
  link_keg(newer_keg, prefix)
  # Homebrew's cleanup after an upgrade.
  FileUtils.rm_rf(older_keg)
  stale = files_in(prefix).reject { |path| File.readlink("#{prefix}/#{path}") == "#{newer_keg}/#{path}" }
  abort "#{prefix}: not links to #{newer_keg}: #{stale.join(", ")}" unless stale.empty?
  abort "#{prefix}: not every file of #{newer_keg}" unless files_in(prefix) == files_in(newer_keg)
  assertions = run_test(newer_formula, newer_class, prefix, scratch)
  puts "#{older_formula} #{older_version} upgraded to #{newer_formula} #{newer_version}: " \
       "#{prefix} links to its keg alone, and its test passed there (#{assertions} assertions)"
  exit
end

formula_file, tarball, scratch, *checked_files = ARGV
abort usage unless scratch
formula_class = load_formula(formula_file, tarball)
assertions = install_formula(formula_file, formula_class, tarball, "#{scratch}/prefix", scratch)
formula = formula_class.new("#{scratch}/prefix")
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
