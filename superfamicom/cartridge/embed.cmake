# cmake -DINPUT=boards.qel -DOUTPUT=boards-text.cpp -P embed.cmake
# Writes the file's bytes as SuperFamicom::boardsText, 16 to a line.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}.part"
  "// Generated from boards.qel; edit that file instead.\n"
  "namespace SuperFamicom {\n"
  "extern const unsigned char boardsText[];\n"
  "extern const unsigned int boardsTextSize;\n"
  "const unsigned char boardsText[] = {\n  ${bytes}0x00\n};\n"
  "const unsigned int boardsTextSize = ${size};\n"
  "}\n")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
