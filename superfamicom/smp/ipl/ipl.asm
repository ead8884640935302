; tarquil's boot program for the sound CPU: the 64 bytes at $FFC0-$FFFF.
; Assembled by assemble.py into ../ipl.cpp.
;
; It clears the direct page $00-$EF, puts the stack top at $01EF, shows the
; signature $AA $BB on ports 0 and 1 and waits for the S-CPU's first command,
; marked by $CC on port 0. A command is an address on ports 2-3 and, on port
; 1, zero for "jump there" or anything else for "a block goes there"; the
; S-CPU writes port 0 last, with a key value that is never 0. Each command
; and each data byte is acknowledged by echoing port 0.
;
; Inside a block, byte n comes on port 1 with n (mod 256) on port 0. When
; port 0 moves away from the last echo to anything but the next index, that
; is the key of the next command. The write pointer lives at $00-$01.

        .org    $ffc0

reset:  mov     x,#$ef          ; the I/O page above $EF is left alone
        mov     sp,x
        mov     a,#$00
clear:  mov     (x),a           ; $EF down to $01
        dec     x
        bne     clear
        mov     (x),a           ; and $00
        mov     $f4,#$aa
        mov     $f5,#$bb
        mov     a,#$cc
first:  cbne    $f4,first

command:
        movw    ya,$f6          ; block start or entry point
        movw    $00,ya
        mov     a,$f4           ; the key, echoed below
        mov     y,$f5           ; 0: jump
        mov     $f4,a
        beq     enter
        mov     y,#$00          ; index of the next byte

byte:   cmp     a,$f4           ; a: the last echo
        beq     byte
        cmp     y,$f4
        bne     command
        mov     a,$f5
        mov     [$00]+y,a
        mov     $f4,y
        mov     a,y
        inc     y
        bne     byte
        inc     $01             ; the next 256 bytes
        bra     byte

enter:  movw    ya,$00
        push    y
        push    a
        ret

        .word   reset
