# `varlo pack` and `varlo unpack` end to end, on one of the loader test blocks:
#   cmake -DVARLO=path/to/varlo -DBLOCK=block1.bin -DWORK=dir -P commands_test.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run expected_status)
  execute_process(COMMAND "${VARLO}" ${ARGN} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE messages)
  if(NOT status STREQUAL expected_status)
    message(FATAL_ERROR "varlo ${ARGN}: exit ${status}, expected ${expected_status}\n${messages}")
  endif()
endfunction()

function(expect_same a b)
  file(SHA256 "${a}" ha)
  file(SHA256 "${b}" hb)
  if(NOT ha STREQUAL hb)
    message(FATAL_ERROR "${a} and ${b} differ")
  endif()
endfunction()

# As stored.
run(0 pack "${BLOCK}" -o "${WORK}/plain")
run(0 unpack "${WORK}/plain" -o "${WORK}/plain.out")
expect_same("${BLOCK}" "${WORK}/plain.out")

# Enciphered from key position 9: read back only from that position.
run(0 pack "${BLOCK}" -o "${WORK}/enciphered" --chiffrer --key-position 9)
run(7 unpack "${WORK}/enciphered" -o "${WORK}/wrong.out")
if(EXISTS "${WORK}/wrong.out")
  message(FATAL_ERROR "a failed unpack wrote its output")
endif()
run(0 unpack "${WORK}/enciphered" -o "${WORK}/enciphered.out" --key-position 9)
expect_same("${BLOCK}" "${WORK}/enciphered.out")

# Padded to a size, and refused when it does not fit.
run(0 pack "${BLOCK}" -o "${WORK}/padded" --pad 4000)
file(SIZE "${WORK}/padded" size)
if(NOT size EQUAL 4000)
  message(FATAL_ERROR "--pad 4000 gave ${size} bytes")
endif()
run(1 pack "${BLOCK}" -o "${WORK}/short" --pad 10)

# Empty input, bad usage.
file(WRITE "${WORK}/empty" "")
run(1 pack "${WORK}/empty" -o "${WORK}/empty.packed")
run(5 unpack "${WORK}/empty" -o "${WORK}/empty.out")
run(2 unpack "${WORK}/plain" -o "${WORK}/x" --key-position 21)
run(2 pack "${BLOCK}")
