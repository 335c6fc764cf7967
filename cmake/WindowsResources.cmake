# The icon and the version details of a Windows program, from the project's version;
# WITH_MANIFEST adds the manifest (visual styles, the Windows versions it knows).
#   trenvik_windows_resources(TARGET DESCRIPTION [WITH_MANIFEST])
set(TRENVIK_WINDOWS_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
configure_file(${PROJECT_SOURCE_DIR}/resources/trenvik.manifest.in ${PROJECT_BINARY_DIR}/resources/trenvik.manifest @ONLY)

function(trenvik_windows_resources target description)
    set(TRENVIK_RESOURCES ${PROJECT_SOURCE_DIR}/resources)
    set(TRENVIK_RC_NAME ${target})
    set(TRENVIK_RC_DESCRIPTION ${description})
    string(REPLACE "." "," TRENVIK_RC_VERSION ${TRENVIK_WINDOWS_VERSION})
    set(TRENVIK_RC_MANIFEST "")
    if(ARGN STREQUAL "WITH_MANIFEST")
        set(TRENVIK_RC_MANIFEST
            "CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${PROJECT_BINARY_DIR}/resources/trenvik.manifest\"")
    endif()
    set(rc ${PROJECT_BINARY_DIR}/resources/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/resources/version.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
endfunction()
