# quillmar_link_probe(TARGET): the executable quillmar_link_probe, linked with what TARGET is
# linked with but from none of the project's code and without the embedded assets, so that it can
# be linked, and `ldd` tell which libraries TARGET loads, before those assets are made. Its
# property QUILLMAR_BUILT_FROM lists files of linked libraries that a loader never sees:
# header-only libraries (their package configuration) and static archives, as far as their
# imported targets are visible here.
function(quillmar_link_probe target)
  get_target_property(direct ${target} LINK_LIBRARIES)
  add_executable(quillmar_link_probe ${CMAKE_SOURCE_DIR}/tools/licenses/link_probe.cpp)
  target_link_libraries(quillmar_link_probe PRIVATE ${direct})
  # Linked with no code that uses them, the libraries would be dropped where linking drops unused
  # ones: kept, the probe loads at least what the program loads.
  target_link_options(quillmar_link_probe PRIVATE LINKER:--no-as-needed)
  set_target_properties(quillmar_link_probe PROPERTIES QUILLMAR_WITHOUT_ASSETS ON)

  set(queue ${direct})
  set(seen "")
  set(built_from "")
  while(queue)
    list(POP_FRONT queue current)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" current "${current}")
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(imported ${current} IMPORTED)
    if(NOT imported)
      get_target_property(libraries ${current} LINK_LIBRARIES)
      if(libraries)
        list(APPEND queue ${libraries})
      endif()
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    get_target_property(link_interface ${current} INTERFACE_LINK_LIBRARIES)
    string(REGEX REPLACE "::.*$" "" namespace ${current})
    if(type STREQUAL "INTERFACE_LIBRARY" AND NOT link_interface AND DEFINED ${namespace}_DIR)
      list(APPEND built_from ${${namespace}_DIR})
    elseif(type STREQUAL "STATIC_LIBRARY")
      get_target_property(location ${current} LOCATION)
      list(APPEND built_from ${location})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES built_from)
  set_target_properties(quillmar_link_probe PROPERTIES QUILLMAR_BUILT_FROM "${built_from}")
endfunction()
