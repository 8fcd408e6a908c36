# The programs the end-to-end update test installs: the program itself with a throw-away key
# (quillmar-testkey) and the next version with the same key (quillmar-next). Each differs from
# the program only in its copy of the release settings, so each costs one small compile and a
# link. The key is made once per build folder with minisign; its secret never leaves the folder.
find_program(MINISIGN minisign)
if(NOT MINISIGN)
  message(FATAL_ERROR "The update test programs need minisign (scripts/lib.sh installs it).")
endif()
set(update_test_dir ${CMAKE_BINARY_DIR}/update-test)
if(NOT EXISTS ${update_test_dir}/minisign.pub OR NOT EXISTS ${update_test_dir}/minisign.key)
  file(MAKE_DIRECTORY ${update_test_dir})
  execute_process(COMMAND ${MINISIGN} -G -f -W -p ${update_test_dir}/minisign.pub
                          -s ${update_test_dir}/minisign.key
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND base64 -w0 ${update_test_dir}/minisign.pub
                OUTPUT_VARIABLE test_pubkey COMMAND_ERROR_IS_FATAL ANY)

if(NOT QUILLMAR_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)")
  message(FATAL_ERROR "QUILLMAR_VERSION '${QUILLMAR_VERSION}' does not start with major.minor.patch")
endif()
math(EXPR next_patch "${CMAKE_MATCH_3} + 1")
set(next_version "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${next_patch}")

function(update_test_program name version)
  set(settings ${update_test_dir}/${name}_release_settings.cpp)
  quillmar_release_settings(${settings} "${version}" "${test_pubkey}")
  add_executable(${name} ${CMAKE_SOURCE_DIR}/src/main.cpp ${settings})
  target_include_directories(${name} PRIVATE ${CMAKE_BINARY_DIR}/generated)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${update_test_dir})
  target_link_libraries(${name} PRIVATE quillmar_qt quillmar_update quillmar_net quillmar_core)
endfunction()
update_test_program(quillmar-testkey "${QUILLMAR_VERSION}")
update_test_program(quillmar-next "${next_version}")

# What the end-to-end test reads: the versions and where the key pair is.
file(WRITE ${update_test_dir}/settings.json
     "{\"version\":\"${QUILLMAR_VERSION}\",\"next_version\":\"${next_version}\",\n"
     " \"program\":\"${update_test_dir}/quillmar-testkey\",\"next_program\":\"${update_test_dir}/quillmar-next\",\n"
     " \"public_key\":\"${update_test_dir}/minisign.pub\",\"secret_key\":\"${update_test_dir}/minisign.key\"}\n")
