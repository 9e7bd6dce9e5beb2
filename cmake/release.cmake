# The whole release, `cmake --workflow --preset release` (the `release`
# target): the source tarball, then every package built from that tarball
# alone, without tests (the .deb of amd64 and of every other architecture,
# the static tarball and the RPM of each, the Windows ZIP and installer,
# libro.wasm and the page's ZIP), the scoop and winget manifests made from
# the files built, the Homebrew formula that builds the source tarball and an
# SPDX bill of materials over them all, collected in dist/ with SHA256SUMS
# over them. When LIBRO_SIGNING_KEY names a key in the environment of the
# build, the RPMs and SHA256SUMS are signed by it and its public key is
# published beside them; the Windows programs are signed with Authenticode
# when LIBRO_WINDOWS_CERT and LIBRO_WINDOWS_KEY there name a certificate and
# its key. Every file but the signatures, and what names the signed files by
# their hashes, is the same bytes from any release of one version.
add_custom_target(
  release
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}
          -DWORK=${CMAKE_CURRENT_BINARY_DIR}/release -DDIST=${CMAKE_CURRENT_SOURCE_DIR}/dist
          -DVERSION=${PROJECT_VERSION} -DEPOCH=${LIBRO_RELEASE_EPOCH}
          -DDESCRIPTION=${PROJECT_DESCRIPTION} -DPUBLISHER=${LIBRO_PUBLISHER}
          -DCOPYRIGHT=${LIBRO_COPYRIGHT} -DHOMEPAGE_URL=${PROJECT_HOMEPAGE_URL}
          -DDOWNLOAD_URL=${LIBRO_DOWNLOAD_URL} -DCONTACT=${LIBRO_CONTACT}
          -DSIGNING_FINGERPRINT=${LIBRO_SIGNING_FINGERPRINT}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/packaging/release/make-release.cmake
  USES_TERMINAL
  VERBATIM)
