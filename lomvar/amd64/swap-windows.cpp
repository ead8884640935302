// Windows x64: the non-volatile registers are RBX, RBP, RDI, RSI, R12-R15 and
// XMM6-XMM15. Arguments arrive in RCX (next) and RDX (previous). The vector
// slots start at offset 80 of the 16-byte aligned record: aligned moves.

#include <cstdlib>
#include <assert.h>

#include <lomvar/amd64/swap.hpp>

asm(R"(
  .text
  .globl lomvar_amd64_swap
  .def lomvar_amd64_swap; .scl 2; .type 32; .endef
  .p2align 4
lomvar_amd64_swap:
  .intel_syntax noprefix
  mov [rdx], rsp
  mov rsp, [rcx]
  pop rax
  mov [rdx+8], rbp
  mov [rdx+16], rsi
  mov [rdx+24], rdi
  mov [rdx+32], rbx
  mov [rdx+40], r12
  mov [rdx+48], r13
  mov [rdx+56], r14
  mov [rdx+64], r15
  movaps [rdx+80], xmm6
  movaps [rdx+96], xmm7
  movaps [rdx+112], xmm8
  movaps [rdx+128], xmm9
  movaps [rdx+144], xmm10
  movaps [rdx+160], xmm11
  movaps [rdx+176], xmm12
  movaps [rdx+192], xmm13
  movaps [rdx+208], xmm14
  movaps [rdx+224], xmm15
  mov rbp, [rcx+8]
  mov rsi, [rcx+16]
  mov rdi, [rcx+24]
  mov rbx, [rcx+32]
  mov r12, [rcx+40]
  mov r13, [rcx+48]
  mov r14, [rcx+56]
  mov r15, [rcx+64]
  movaps xmm6, [rcx+80]
  movaps xmm7, [rcx+96]
  movaps xmm8, [rcx+112]
  movaps xmm9, [rcx+128]
  movaps xmm10, [rcx+144]
  movaps xmm11, [rcx+160]
  movaps xmm12, [rcx+176]
  movaps xmm13, [rcx+192]
  movaps xmm14, [rcx+208]
  movaps xmm15, [rcx+224]
  jmp rax
  .att_syntax prefix

  .globl lomvar_crash
  .def lomvar_crash; .scl 2; .type 32; .endef
  .p2align 4
lomvar_crash:
  .intel_syntax noprefix
  and rsp, -16
  sub rsp, 32
  call lomvar_amd64_crashed
  .att_syntax prefix
)");

void lomvar_amd64_crashed() {
  _assert("0", "lomvar/amd64", 117);
  std::abort();
}
