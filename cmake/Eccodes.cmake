# ecCodes (GRIB) as the target pelvo_eccodes. Debian's pkg-config file names
# an include folder that does not exist, so the header and the library are
# looked up directly.
if(NOT TARGET pelvo_eccodes)
  find_path(ECCODES_INCLUDE_DIR eccodes.h REQUIRED)
  find_library(ECCODES_LIBRARY eccodes REQUIRED)
  add_library(pelvo_eccodes INTERFACE IMPORTED GLOBAL)
  target_include_directories(pelvo_eccodes INTERFACE ${ECCODES_INCLUDE_DIR})
  target_link_libraries(pelvo_eccodes INTERFACE ${ECCODES_LIBRARY})
endif()
