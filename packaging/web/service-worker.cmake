# Writes the page's service worker from its template: the files it keeps for
# offline use, and its cache's name, which is the release's version and a
# digest of those files. So a change to any of them, a fix under the same
# version too, changes the worker's bytes, and the browser installs it for a
# returning visitor.
#   cmake -DTEMPLATE=service-worker.js.in -DOUTPUT=service-worker.js
#         -DPROJECT_VERSION=<version> "-DFILES=<index.html;libro.wasm;...>"
#         -P service-worker.cmake
set(page_urls "'./'")
set(digests "")
foreach(file IN LISTS FILES)
  get_filename_component(name ${file} NAME)
  string(APPEND page_urls ", '${name}'")
  file(SHA256 ${file} digest)
  string(APPEND digests "${digest}  ${name}\n")
endforeach()
string(SHA256 page_digest "${digests}")
string(SUBSTRING ${page_digest} 0 16 page_digest)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
