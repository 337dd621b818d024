# Makes the committed data files in the content folder mirror the source:
#   cmake -DSOURCE=<Resources> -DDESTINATION=<build/Resources> -DRECORD=<file> -P mirror_data.cmake
# New and changed files are copied; a file copied before that the source no
# longer has is removed. RECORD lists the files copied, one relative path a
# line, so that the generated content sharing the folder is left alone, and so
# that tests can tell whether the copy is that of the source they run against.

cmake_minimum_required(VERSION 3.25)

foreach(required SOURCE DESTINATION RECORD)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "mirror_data.cmake needs -D${required}=...")
  endif()
endforeach()

file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*)
list(SORT files)

set(copied_before "")
if(EXISTS ${RECORD})
  file(STRINGS ${RECORD} copied_before)
endif()
foreach(name IN LISTS copied_before)
  if(NOT name IN_LIST files)
    message(STATUS "Removing ${name}: no longer in ${SOURCE}")
    file(REMOVE ${DESTINATION}/${name})
  endif()
endforeach()

foreach(name IN LISTS files)
  cmake_path(GET name PARENT_PATH folder)
  file(MAKE_DIRECTORY ${DESTINATION}/${folder})
  file(COPY_FILE ${SOURCE}/${name} ${DESTINATION}/${name} ONLY_IF_DIFFERENT)
endforeach()

list(JOIN files "\n" lines)
file(WRITE ${RECORD} "${lines}\n")
