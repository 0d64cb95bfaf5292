# Copies the map page and its libraries into DESTINATION, touching only files
# that differ. Arguments: PAGE_FILES (paths separated by "|"), NODE_MODULES (the
# npm folder), DESTINATION.
string(REPLACE "|" ";" page_files "${PAGE_FILES}")

# From the npm folder: what the page loads, and where it goes in the page folder.
set(vendor_files
    "leaflet/dist/leaflet.js=leaflet/leaflet.js"
    "leaflet/dist/leaflet.css=leaflet/leaflet.css"
    "topojson-client/dist/topojson-client.min.js=vendor/topojson-client.min.js"
    "protomaps-leaflet/dist/protomaps-leaflet.js=vendor/protomaps-leaflet.js"
    "pmtiles/dist/pmtiles.js=vendor/pmtiles.js")
# The built-in world map (Natural Earth through world-atlas), wrapped as scripts
# so that a page opened from a file can load it: name=global variable.
set(world_files
    "world-atlas/land-10m.json=vtlWorldLand"
    "world-atlas/countries-50m.json=vtlWorldCountries")

foreach(entry IN LISTS vendor_files world_files)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 source)
    if(NOT EXISTS "${NODE_MODULES}/${source}")
        message(FATAL_ERROR
            "${NODE_MODULES}/${source} is missing: run tools/install-deps.sh "
            "(it runs `npm ci` in resources/mappage) and build again.")
    endif()
endforeach()

file(MAKE_DIRECTORY "${DESTINATION}/leaflet/images" "${DESTINATION}/vendor" "${DESTINATION}/world")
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
foreach(entry IN LISTS world_files)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 source)
    list(GET parts 1 variable)
    get_filename_component(name "${source}" NAME_WE)
    set(target "${DESTINATION}/world/${name}.js")
    if(NOT EXISTS "${target}" OR "${NODE_MODULES}/${source}" IS_NEWER_THAN "${target}")
        file(READ "${NODE_MODULES}/${source}" json)
        file(WRITE "${target}" "window.${variable} = ${json};\n")
    endif()
endforeach()
