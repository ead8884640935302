// A stand-in for xinput1_3.dll (Wine's own reports no pad): the tests script
// each user index's answer and state, and read back the last vibration set.
// The plain state reader hides the Guide button, as the system's does; only
// the one exported by ordinal reports it.

#include <windows.h>
#include <xinput.h>

namespace {
struct Script {
  DWORD result = ERROR_DEVICE_NOT_CONNECTED;
  XINPUT_STATE state{};
};
Script scripts[4];
XINPUT_VIBRATION vibrations[4];
DWORD vibrationCalls[4];
}

extern "C" {

__declspec(dllexport) DWORD WINAPI FakeGetStateEx(DWORD user, XINPUT_STATE* state) {
  if(user >= 4 || !state) return ERROR_BAD_ARGUMENTS;
  if(scripts[user].result != ERROR_SUCCESS) return scripts[user].result;
  *state = scripts[user].state;
  return ERROR_SUCCESS;
}

__declspec(dllexport) DWORD WINAPI FakeGetState(DWORD user, XINPUT_STATE* state) {
  DWORD result = FakeGetStateEx(user, state);
  if(result == ERROR_SUCCESS) state->Gamepad.wButtons &= ~0x0400;
  return result;
}

__declspec(dllexport) DWORD WINAPI FakeSetState(DWORD user, XINPUT_VIBRATION* vibration) {
  if(user >= 4 || !vibration) return ERROR_BAD_ARGUMENTS;
  if(scripts[user].result != ERROR_SUCCESS) return scripts[user].result;
  vibrations[user] = *vibration;
  vibrationCalls[user]++;
  return ERROR_SUCCESS;
}

__declspec(dllexport) void FakeScript(DWORD user, DWORD result, const XINPUT_STATE* state) {
  scripts[user].result = result;
  if(state) scripts[user].state = *state;
}

__declspec(dllexport) DWORD FakeVibration(DWORD user, XINPUT_VIBRATION* vibration) {
  *vibration = vibrations[user];
  return vibrationCalls[user];
}

}
