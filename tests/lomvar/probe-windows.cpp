#include "probe.hpp"

// rcx = target, rdx = load, r8 = seen, r9 = switcher. Frame below the eight
// pushes: 32 bytes of home area, the seen pointer, the caller's XMM6-XMM15.
asm(R"(
  .text
  .globl lomvar_test_probe
  .def lomvar_test_probe; .scl 2; .type 32; .endef
  .p2align 4
lomvar_test_probe:
  .intel_syntax noprefix
  push rbx
  push rbp
  push rsi
  push rdi
  push r12
  push r13
  push r14
  push r15
  sub rsp, 200
  mov [rsp+32], r8
  movdqu [rsp+40], xmm6
  movdqu [rsp+56], xmm7
  movdqu [rsp+72], xmm8
  movdqu [rsp+88], xmm9
  movdqu [rsp+104], xmm10
  movdqu [rsp+120], xmm11
  movdqu [rsp+136], xmm12
  movdqu [rsp+152], xmm13
  movdqu [rsp+168], xmm14
  movdqu [rsp+184], xmm15
  mov rbx, [rdx]
  mov rbp, [rdx+8]
  mov rsi, [rdx+16]
  mov rdi, [rdx+24]
  mov r12, [rdx+32]
  mov r13, [rdx+40]
  mov r14, [rdx+48]
  mov r15, [rdx+56]
  movdqu xmm6, [rdx+64]
  movdqu xmm7, [rdx+80]
  movdqu xmm8, [rdx+96]
  movdqu xmm9, [rdx+112]
  movdqu xmm10, [rdx+128]
  movdqu xmm11, [rdx+144]
  movdqu xmm12, [rdx+160]
  movdqu xmm13, [rdx+176]
  movdqu xmm14, [rdx+192]
  movdqu xmm15, [rdx+208]
  call r9
  mov r8, [rsp+32]
  mov [r8], rbx
  mov [r8+8], rbp
  mov [r8+16], rsi
  mov [r8+24], rdi
  mov [r8+32], r12
  mov [r8+40], r13
  mov [r8+48], r14
  mov [r8+56], r15
  movdqu [r8+64], xmm6
  movdqu [r8+80], xmm7
  movdqu [r8+96], xmm8
  movdqu [r8+112], xmm9
  movdqu [r8+128], xmm10
  movdqu [r8+144], xmm11
  movdqu [r8+160], xmm12
  movdqu [r8+176], xmm13
  movdqu [r8+192], xmm14
  movdqu [r8+208], xmm15
  movdqu xmm6, [rsp+40]
  movdqu xmm7, [rsp+56]
  movdqu xmm8, [rsp+72]
  movdqu xmm9, [rsp+88]
  movdqu xmm10, [rsp+104]
  movdqu xmm11, [rsp+120]
  movdqu xmm12, [rsp+136]
  movdqu xmm13, [rsp+152]
  movdqu xmm14, [rsp+168]
  movdqu xmm15, [rsp+184]
  add rsp, 200
  pop r15
  pop r14
  pop r13
  pop r12
  pop rdi
  pop rsi
  pop rbp
  pop rbx
  ret
  .att_syntax prefix
)");
