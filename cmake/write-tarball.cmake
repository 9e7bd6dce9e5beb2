# write_tarball(<output> <directory> <name> <epoch> <file>...): the files of
# <directory>, listed alone (no folders), packed as <name>/<file> into the
# gzipped tarball <output>: in name order, owned by root, dated <epoch>, with
# the modes 644 and 755 whatever the umask, so that the same files make the
# same bytes.
function(write_tarball output directory name epoch)
  set(files ${ARGN})
  list(SORT files)
  list(JOIN files "\n" listing)
  file(WRITE ${output}.files "${listing}\n")
  execute_process(
    COMMAND tar --create --file=${output}.tar --directory=${directory} --no-recursion
            --verbatim-files-from --files-from=${output}.files --transform=s,^,${name}/,
            --format=gnu --mtime=@${epoch} --owner=0 --group=0 --numeric-owner --mode=a=rX,u+w
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND gzip -9 --no-name INPUT_FILE ${output}.tar OUTPUT_FILE ${output}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${output}.tar ${output}.files)
endfunction()
