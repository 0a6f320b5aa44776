# Writes the packed block 0 (IN) as the C constant varloStoredBlock0 (OUT),
# padded with zero bytes to the 70 bytes every quiz executable stores.
#   cmake -DIN=block0.packed -DOUT=stored_block0.c -P embed_block0.cmake
set(size 70)
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR bytes "${digits} / 2")
if(bytes GREATER size)
  message(FATAL_ERROR "${IN}: ${bytes} bytes, more than ${size}")
endif()
math(EXPR padding "${size} - ${bytes}")
string(REPEAT "00" ${padding} zeros)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}${zeros}")
file(WRITE "${OUT}" "/* Generated from ${IN}. */\nconst unsigned char varloStoredBlock0[${size}] = {${body}};\n")
