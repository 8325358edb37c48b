# The manifest and the version resource are made from any project version of one to four
# parts and from the processor built for; the resource compiles with a version of three.
# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DRC_COMPILER=... -P check_version_values.cmake
include(${SOURCE_DIR}/scripts/cmake/VersionValues.cmake)

function(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(SEND_ERROR "${what}: got '${actual}', expected '${expected}'")
  endif()
endfunction()

foreach(case "0.3;0.3.0.0" "0.3.0;0.3.0.0" "1.2.3.4;1.2.3.4" "7;7.0.0.0")
  list(GET case 0 version)
  list(GET case 1 full)
  vantorel_version_values(${version} AMD64)
  expect("version ${version}" "${VANTOREL_VERSION_FULL}" "${full}")
  expect("tweak of ${version}" "${VANTOREL_VERSION_MAJOR}.${VANTOREL_VERSION_MINOR}.${VANTOREL_VERSION_PATCH}.${VANTOREL_VERSION_TWEAK}" "${full}")
endforeach()

foreach(case "AMD64;amd64" "x86_64;amd64" "x86;x86" "i686;x86" "ARM64;arm64" "aarch64;arm64")
  list(GET case 0 processor)
  list(GET case 1 arch)
  vantorel_version_values(1.0.0 ${processor})
  expect("architecture of ${processor}" "${VANTOREL_MANIFEST_ARCH}" "${arch}")
endforeach()

# The real templates with a version of three parts.
vantorel_version_values(0.4.1 AMD64)
file(REMOVE_RECURSE ${WORK_DIR})
set(VANTOREL_MANIFEST_FILE ${WORK_DIR}/Vantorel.manifest)
set(VANTOREL_NOTICES_FILE ${WORK_DIR}/THIRD-PARTY-NOTICES.txt)
file(WRITE ${VANTOREL_NOTICES_FILE} "notices")
set(VANTOREL_PUBLISHER "publisher")
set(VANTOREL_COPYRIGHT "copyright")
configure_file(${SOURCE_DIR}/resources/Vantorel.manifest.in ${VANTOREL_MANIFEST_FILE} @ONLY)
configure_file(${SOURCE_DIR}/resources/Version.h.in ${WORK_DIR}/Version.h @ONLY)
file(READ ${VANTOREL_MANIFEST_FILE} manifest)
if(NOT manifest MATCHES "name=\"Vantorel\" version=\"0\\.4\\.1\\.0\" processorArchitecture=\"amd64\"")
  message(SEND_ERROR "manifest identity:\n${manifest}")
endif()
if(manifest MATCHES "@")
  message(SEND_ERROR "manifest with a value left out:\n${manifest}")
endif()
file(READ ${WORK_DIR}/Version.h version_header)
if(version_header MATCHES "@")
  message(SEND_ERROR "Version.h with a value left out:\n${version_header}")
endif()
execute_process(COMMAND ${RC_COMPILER} -I ${WORK_DIR} -i ${SOURCE_DIR}/resources/Vantorel.rc -o ${WORK_DIR}/Vantorel.res
                        -O coff
                RESULT_VARIABLE compiled ERROR_VARIABLE errors)
if(NOT compiled EQUAL 0)
  message(SEND_ERROR "the version resource does not compile with version 0.4.1:\n${errors}")
endif()
