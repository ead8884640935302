#pragma once
// Cartridge mappers, cartridge RAM, the MBC3 clock registers and battery data.

extern const GB_cartridge_kind GB_cartridge_kinds[256];

void GB_cartridge_identify(GB_machine* gb);
void GB_mapper_refresh_banks(GB_machine* gb);

void page_write_mapper(GB_machine* gb, uint16_t address, uint8_t value);
uint8_t page_read_cart_ram(GB_machine* gb, uint16_t address);
void page_write_cart_ram(GB_machine* gb, uint16_t address, uint8_t value);

// Battery data: the cartridge RAM, then a 48-byte clock block for cartridges
// with a clock. The writers return 0, or 5 when the buffer or file is short;
// the file forms return the system's error number when the file cannot be opened.
size_t GB_backup_size(const GB_machine* gb);
int GB_backup_to_bytes(GB_machine* gb, uint8_t* buffer, size_t size);
void GB_backup_from_bytes(GB_machine* gb, const uint8_t* buffer, size_t size);
int GB_backup_to_file(GB_machine* gb, const char* path);
int GB_backup_from_file(GB_machine* gb, const char* path);
