# The page's libro.wasm: the WASI module after binaryen's Asyncify, which lets
# the program stop at a read that has no input yet and go on when a line is
# entered. Only the calls on the way to fd_read are changed. With the same
# binaryen, the same bytes from the same module; the release.page test checks the
# released page against the released module with this same script.
#   cmake -DWASM_OPT=<wasm-opt> -DINPUT=<libro.wasm> -DOUTPUT=<page's libro.wasm> -P asyncify.cmake
execute_process(
  COMMAND ${WASM_OPT} ${INPUT} --asyncify
          --pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read -O2 -o ${OUTPUT}
  COMMAND_ERROR_IS_FATAL ANY)
