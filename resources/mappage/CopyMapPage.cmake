# Copies the map page and its libraries into DESTINATION, touching only files
# that differ. Arguments: PAGE_FILES (paths separated by "|"), NODE_MODULES (the
# npm folder), DESTINATION.
string(REPLACE "|" ";" page_files "${PAGE_FILES}")

# From the npm folder: what the page loads, and where it goes in the page folder.
set(vendor_files
    "leaflet/dist/leaflet.js=leaflet/leaflet.js"
    "leaflet/dist/leaflet.css=leaflet/leaflet.css"
    "protomaps-leaflet/dist/protomaps-leaflet.js=vendor/protomaps-leaflet.js"
    "pmtiles/dist/pmtiles.js=vendor/pmtiles.js")
foreach(entry IN LISTS vendor_files)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 source)
    if(NOT EXISTS "${NODE_MODULES}/${source}")
        message(FATAL_ERROR
            "${NODE_MODULES}/${source} is missing: run tools/install-deps.sh "
            "(it runs `npm ci` in resources/mappage) and build again.")
    endif()
endforeach()

file(MAKE_DIRECTORY "${DESTINATION}/leaflet/images" "${DESTINATION}/vendor")
foreach(source IN LISTS page_files)
    get_filename_component(name "${source}" NAME)
    file(COPY_FILE "${source}" "${DESTINATION}/${name}" ONLY_IF_DIFFERENT)
endforeach()
foreach(entry IN LISTS vendor_files)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 source)
    list(GET parts 1 target)
    file(COPY_FILE "${NODE_MODULES}/${source}" "${DESTINATION}/${target}" ONLY_IF_DIFFERENT)
endforeach()
file(GLOB images "${NODE_MODULES}/leaflet/dist/images/*.png")
foreach(source IN LISTS images)
    get_filename_component(name "${source}" NAME)
    file(COPY_FILE "${source}" "${DESTINATION}/leaflet/images/${name}" ONLY_IF_DIFFERENT)
endforeach()
