#include "probe.hpp"

// rdi = target, rsi = load, rdx = seen, rcx = switcher.
asm(R"(
  .text
  .globl lomvar_test_probe
  .type lomvar_test_probe, @function
  .p2align 4
lomvar_test_probe:
  .intel_syntax noprefix
  push rbx
  push rbp
  push r12
  push r13
  push r14
  push r15
  push rdx
  mov rbx, [rsi]
  mov rbp, [rsi+8]
  mov r12, [rsi+16]
  mov r13, [rsi+24]
  mov r14, [rsi+32]
  mov r15, [rsi+40]
  call rcx
  pop rdx
  mov [rdx], rbx
  mov [rdx+8], rbp
  mov [rdx+16], r12
  mov [rdx+24], r13
  mov [rdx+32], r14
  mov [rdx+40], r15
  pop r15
  pop r14
  pop r13
  pop r12
  pop rbp
  pop rbx
  ret
  .att_syntax prefix
  .size lomvar_test_probe, .-lomvar_test_probe
)");
