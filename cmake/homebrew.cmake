# `homebrew-formula`: the source tarball, made as the release makes it, and
# the Homebrew formula that installs it from where it lies, both in
# build/homebrew/, so that a Mac can try the formula before a release is
# published. The tarball needs GNU tar, as the release's does.
set(formula_dir ${CMAKE_CURRENT_BINARY_DIR}/homebrew)
set(formula_tarball ${formula_dir}/libro-${PROJECT_VERSION}.tar.gz)
add_custom_target(
  homebrew-formula
  COMMAND ${CMAKE_COMMAND} -E make_directory ${formula_dir}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR} -DOUTPUT=${formula_tarball}
          -DNAME=libro-${PROJECT_VERSION} -DEPOCH=${LIBRO_RELEASE_EPOCH}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/packaging/release/make-tarball.cmake
  COMMAND ${CMAKE_COMMAND} -DTARBALL=${formula_tarball} -DURL=file://${formula_tarball}
          -DOUTPUT=${formula_dir}/libro.rb -DDESCRIPTION=${PROJECT_DESCRIPTION}
          -DHOMEPAGE_URL=${PROJECT_HOMEPAGE_URL}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/packaging/homebrew/make-formula.cmake
  VERBATIM)
