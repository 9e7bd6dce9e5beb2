# What the release's scripts say of the project, written once as the build is
# configured, for them to include (-DSETTINGS=<this build's release-settings.cmake>).
set(LIBRO_RELEASE_SETTINGS ${PROJECT_BINARY_DIR}/release-settings.cmake)
file(CONFIGURE OUTPUT ${LIBRO_RELEASE_SETTINGS} @ONLY CONTENT [[
set(VERSION [==[@PROJECT_VERSION@]==])
set(EPOCH [==[@LIBRO_RELEASE_EPOCH@]==])
set(DESCRIPTION [==[@PROJECT_DESCRIPTION@]==])
set(PUBLISHER [==[@LIBRO_PUBLISHER@]==])
set(COPYRIGHT [==[@LIBRO_COPYRIGHT@]==])
set(HOMEPAGE_URL [==[@PROJECT_HOMEPAGE_URL@]==])
set(DOWNLOAD_URL [==[@LIBRO_DOWNLOAD_URL@]==])
set(CONTACT [==[@LIBRO_CONTACT@]==])
set(SIGNING_FINGERPRINT [==[@LIBRO_SIGNING_FINGERPRINT@]==])
]])
