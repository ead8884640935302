; tarquil's boot program for the Game Boy: the 256 bytes at $0000-$00FF.
; Assembled by assemble.py into ../boot_rom.cpp once per model (Super Game
; Boy, the second model, DMG) with that model's hand-over constants.
;
; It clears video memory, sets up the sound unit, builds the six header
; packets the Super Game Boy expects, draws the cartridge's logo, sends the
; packets over the joypad lines (a DMG pays them no heed) and hands over to
; the cartridge at $0100.

        .org    $0000

start:  ld      sp,$fffe
        ld      a,$30
        ldh     ($00),a         ; JOYP: neither line selected
        xor     a
        ld      hl,$9fff
clear:  ld      (hl-),a         ; $9FFF down to $8000
        bit     7,h
        jr      nz,clear

        ld      a,$80
        ldh     ($26),a         ; NR52: sound on
        ldh     ($11),a         ; NR11
        ld      a,$f3
        ldh     ($12),a         ; NR12
        ldh     ($25),a         ; NR51
        ld      a,$77
        ldh     ($24),a         ; NR50
        ld      a,$fc
        ldh     ($47),a         ; BGP

; Six packets at $C000: a command byte ($F1, $F3 ... $FB), a checksum of
; the 14 data bytes, then the header from $0104 on. The last one carries
; $014A-$014F and zeros.
        ld      de,$0104
        ld      hl,$c000
        ld      b,$f1
packet: ld      a,b
        ld      (hl+),a
        inc     hl              ; the checksum is filled in below
        ld      c,14
copy:   ld      a,e
        cp      $50
        ld      a,0             ; keeps the flags of the compare
        jr      nc,store
        ld      a,(de)
store:  ld      (hl+),a
        inc     de
        dec     c
        jr      nz,copy
        push    hl
        ld      c,14
        xor     a
sum:    dec     hl
        add     a,(hl)
        dec     c
        jr      nz,sum
        dec     hl
        ld      (hl),a
        pop     hl
        inc     b
        inc     b
        ld      a,b
        cp      $fd
        jr      nz,packet

; The logo: each nibble of $0104-$0133 becomes one row byte with every bit
; doubled, written to two rows of the tiles from $8010 on.
        ld      de,$0104
        ld      hl,$8010
logo:   ld      a,(de)
        call    expand
        call    expand
        ld      d,$01           ; expand uses D
        inc     de
        ld      a,e
        cp      $34
        jr      nz,logo
        ld      de,mark         ; tile $19 follows at $8190
        ld      b,8
markup: ld      a,(de)
        inc     de
        ld      (hl+),a
        inc     hl
        dec     b
        jr      nz,markup

; The map: tile $19 at $9910, tiles $01-$18 in two rows of twelve ending
; at $990F and $992F.
        ld      a,$19
        ld      ($9910),a
        ld      hl,$992f
map:    ld      c,12
tiles:  dec     a
        jr      z,mapped
        ld      (hl-),a
        dec     c
        jr      nz,tiles
        ld      l,$0f
        jr      map

; Expands the high nibble of A into D (each bit twice), stores it in two
; rows at HL and moves HL to the next pair of rows; returns the low nibble
; in the high half of A.
expand: ld      c,a
        ld      b,4
double: sla     c
        rl      d
        ld      a,d
        rra
        rl      d
        dec     b
        jr      nz,double
        ld      a,d
        ld      (hl+),a
        inc     hl
        ld      (hl+),a
        inc     hl
        ld      a,c
        ret

mark:   .byte   $3c,$42,$b9,$a5,$b9,$a5,$42,$3c

mapped: ld      bc,LCD_DELAY    ; sets the divider's phase at the hand-over
early:  dec     bc
        ld      a,b
        or      c
        jr      nz,early
        ld      a,$91
        ldh     ($40),a         ; LCD and background on

; Each packet goes out as a reset pulse, 128 bits least significant first
; (P14 low for a 1, P15 low for a 0, each followed by both high) and a 0
; stop bit; then four frames pass before the next. Only the Super Game
; Boy's bits take a time that depends on their value: its divider phase at
; the hand-over depends on the header, a DMG's does not.
        ld      hl,$c000
send:   xor     a
        ldh     ($00),a
        ld      a,$30
        ldh     ($00),a
        ld      d,16
byte:   ld      e,(hl)
        inc     hl
        ld      b,8
bit:    srl     e
        .byte   BIT_JR,0        ; JR NC,+0 or JR +0: on a Super Game Boy a 0 bit
                                ; takes a cycle longer than a 1, on a DMG not
        sbc     a,a             ; $FF for a 1, $00 for a 0
        and     $30
        xor     $20             ; $10 for a 1, $20 for a 0
        ldh     ($00),a
        ld      a,$30
        ldh     ($00),a
        dec     b
        jr      nz,bit
        dec     d
        jr      nz,byte
        ld      a,$20
        ldh     ($00),a
        ld      a,JOYP_REST     ; a DMG hands over with both lines selected
        ldh     ($00),a
        ld      bc,FRAMES
later:  dec     bc
        ld      a,b
        or      c
        jr      nz,later
        ld      a,l
        cp      $60
        jr      nz,send

        ld      a,$c1
        ldh     ($13),a         ; NR13
        ld      a,SOUND_START
        ldh     ($14),a         ; NR14: the start-up sound, triggered on a DMG

; The hand-over registers of the model; B and D are 0 here already.
        ld      c,REG_C
        ld      e,REG_E
        ld      hl,REG_AF
        push    hl
        pop     af
        ld      hl,REG_HL
        .pad    $00fe
finish: ldh     ($50),a         ; the boot program unmaps itself; $0100 follows
