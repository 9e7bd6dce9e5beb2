# Signs the release's sums, run by the release as `cmake -P` with:
#   SUMS  its SHA256SUMS          KEY  the gpg key that signs, as gpg names it
# Writes the detached, ASCII-armoured signature SUMS.asc, which
# `gpg --verify SHA256SUMS.asc SHA256SUMS` checks, and checks it once made.
find_program(GPG gpg REQUIRED)
execute_process(COMMAND ${GPG} --batch --yes --local-user ${KEY} --armor --detach-sign
                        --output ${SUMS}.asc ${SUMS} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${GPG} --batch --verify ${SUMS}.asc ${SUMS} COMMAND_ERROR_IS_FATAL ANY)
