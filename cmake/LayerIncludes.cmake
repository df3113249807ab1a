cmake_minimum_required(VERSION 3.16)
# cmake -DLAYERS="a;b;..." -DSOURCE_DIR=src -DSTAMP=file -P LayerIncludes.cmake
#
# LAYERS lists the src/ folders from the lowest layer up. A file may include
# headers of its own folder and of folders listed before it; an include of a
# folder listed after it is an error. A header of macros only, which every
# layer writes its classes with, may be included from anywhere.
set(_shared "qmlmodels/propertyhelpers.h")

set(_failures "")
list(LENGTH LAYERS _count)
math(EXPR _last "${_count} - 1")
foreach(_index RANGE ${_last})
  list(GET LAYERS ${_index} _folder)
  file(GLOB _files ${SOURCE_DIR}/${_folder}/*.cpp ${SOURCE_DIR}/${_folder}/*.h)
  foreach(_file ${_files})
    file(STRINGS ${_file} _includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(_line ${_includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" _header "${_line}")
      if(_header IN_LIST _shared)
        continue()
      endif()
      foreach(_higher RANGE ${_index} ${_last})
        list(GET LAYERS ${_higher} _other)
        if(_higher GREATER _index AND _header MATCHES "^${_other}/")
          file(RELATIVE_PATH _name ${SOURCE_DIR} ${_file})
          string(APPEND _failures "  src/${_name} includes \"${_header}\" of the higher layer ${_other}/\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(_failures)
  message(FATAL_ERROR "A layer includes a higher one (order: ${LAYERS}):\n${_failures}")
endif()
file(WRITE ${STAMP} "")
