SCREEN 13 '320/200/256 graphics mode.
DATA 12 , 32 , 0 , 13 , 0 
DATA 0 , 0 , 20 , 0 , 0 
DATA 71 , 72 , 0 , 0 , 0 
DATA 12 , 12 , 12 , 12 , 12 
'For multiple sprites in one program, change 'pic', as
'seen below, to a defining name, for example 'sword'.
'The loading section should be set beneath its
'corresponding DATA.
DIM pic( 5 , 4 ) 'loading the sprite into an array:
FOR y = 1 TO 4 
        FOR x = 1 TO 5 
        READ z
        pic(x, y) = z
        NEXT x
NEXT y
FOR y = 1 TO 4 'an example of the sprite being drawn:
        FOR x = 1 TO 5 
        PSET (x, y), pic(x, y)
        NEXT x
NEXT y
