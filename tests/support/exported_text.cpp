/*
 * Joins fixed lines of BASIC around the one row that the caller supplies.
 */
#include "support/exported_text.h"

namespace sprite::test {

std::string exportedThreeByTwo(const std::string& bottomRow)
{
    // Line ends are written out as CR LF, and the blanks before some of them belong to the text.
    // The CR LF after bottomRow is added here, so a row that brought its own would leave an empty
    // line behind it.
    return "SCREEN 13 '320/200/256 graphics mode.\r\n"
           "DATA 5 , 0 , 12 \r\n" +
           bottomRow +
           "\r\n"
           "'For multiple sprites in one program, change 'pic', as\r\n"
           "'seen below, to a defining name, for example 'sword'.\r\n"
           "'The loading section should be set beneath its\r\n"
           "'corresponding DATA.\r\n"
           "DIM pic( 3 , 2 ) 'loading the sprite into an array:\r\n"
           "FOR y = 1 TO 2 \r\n"
           "        FOR x = 1 TO 3 \r\n"
           "        READ z\r\n"
           "        pic(x, y) = z\r\n"
           "        NEXT x\r\n"
           "NEXT y\r\n"
           "FOR y = 1 TO 2 'an example of the sprite being drawn:\r\n"
           "        FOR x = 1 TO 3 \r\n"
           "        PSET (x, y), pic(x, y)\r\n"
           "        NEXT x\r\n"
           "NEXT y\r\n";
}

} // namespace sprite::test
