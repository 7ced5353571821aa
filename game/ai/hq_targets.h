// The attacker headquarters' targeting rules that the target-setting screen
// and the target lists share: which target types a command may be given, how
// many places of a type there are and how badly they are hit, the control of
// sub-commands and the cancelling of a command's raids.
#pragma once

#include <cstdint>

// Cancels every raid led from a base of command h (for the night-bomber
// command 2514 also every raid led by one of its own groups based elsewhere).
void CancelHQRaids(int32_t h);
// The defender's places of the type that count as targets; *damaged (when
// not null) gets how many of them show reported damage.
int32_t CountTargetsOfType(int32_t type, int32_t* damaged = nullptr);
// The tens and units digit of n (0..99) as two one-character strings; for
// 100 and more tens holds every digit but the last. A negative n reads as 0.
void TwoDigitText(int32_t n, char (&tens)[8], char (&units)[2]);
// Every sub-command of h takes h's computer control.
void SetSubHQControl(int32_t h);
// Whether command h may be set on the target type in this scenario and phase of the war.
bool TargetAllowed(int32_t h, int32_t type);
// The damage level of the type's places in percent, as the current side knows it.
int32_t GetTargetTypeDamage(int32_t type);
