# Writes the service worker from its template with the name of this build's cache: a hash of
# every file the worker caches, so that any change to the page, the wasm or the assets makes
# browsers fetch the new build, and an unchanged build keeps its cache.
set(cached index.html shipguard.css loader.js manifest.webmanifest icon.svg icon-192.png
    icon-512.png shipguard.js shipguard.wasm shipguard.data)
set(digests "")
foreach(name ${cached})
    file(SHA256 ${SITE}/${name} digest)
    string(APPEND digests "${name}:${digest}\n")
endforeach()
string(SHA256 build "${digests}")
string(SUBSTRING ${build} 0 16 SHIPGUARD_BUILD)
list(TRANSFORM cached PREPEND "\"./" OUTPUT_VARIABLE quoted)
list(TRANSFORM quoted APPEND "\"")
list(JOIN quoted ", " SHIPGUARD_CACHED_FILES)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
