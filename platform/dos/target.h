// DOS target: functions shared with assembly take their arguments on the
// stack whatever -mregparm the rest of the code is built with.
#pragma once
#define ASM_CALL extern "C" __attribute__((regparm(0), cdecl))
