// System V x86-64: the non-volatile registers are RBX, RBP and R12-R15 (no
// vector registers). Arguments arrive in RDI (next) and RSI (previous). The
// record keeps the Windows layout; the RSI, RDI and vector slots stay unused.

#include <lomvar/amd64/swap.hpp>

extern "C" [[noreturn]] void __assert_fail(const char* expression, const char* file, unsigned int line, const char* function) noexcept;

asm(R"(
  .text
  .globl lomvar_amd64_swap
  .hidden lomvar_amd64_swap
  .type lomvar_amd64_swap, @function
  .p2align 4
lomvar_amd64_swap:
  .intel_syntax noprefix
  mov [rsi], rsp
  mov rsp, [rdi]
  pop rax
  mov [rsi+8], rbp
  mov [rsi+32], rbx
  mov [rsi+40], r12
  mov [rsi+48], r13
  mov [rsi+56], r14
  mov [rsi+64], r15
  mov rbp, [rdi+8]
  mov rbx, [rdi+32]
  mov r12, [rdi+40]
  mov r13, [rdi+48]
  mov r14, [rdi+56]
  mov r15, [rdi+64]
  jmp rax
  .att_syntax prefix
  .size lomvar_amd64_swap, .-lomvar_amd64_swap

  .globl lomvar_crash
  .type lomvar_crash, @function
  .p2align 4
lomvar_crash:
  .intel_syntax noprefix
  and rsp, -16
  call lomvar_amd64_crashed
  .att_syntax prefix
  .size lomvar_crash, .-lomvar_crash
)");

void lomvar_amd64_crashed() {
  __assert_fail("0", "lomvar/amd64", 117, "lomvar_crash");
}
