#pragma once

#include "startup.h"

// The probe's speech hooks, read from the environment:
//   KLETOMIR_SPEECH=off         the engine is never made (a silent run).
//   KLETOMIR_SPEECH_LOG=1       "speech-ready <ns>" once the engine can speak and
//                               "balloon <ns> <kind>" whenever a balloon opens and
//                               "animation <ns> <name>" whenever the frog begins
//                               one, on standard error (monotonic clock).
//   KLETOMIR_SPEECH_SCRIPT=hint|verdict
//                               once the engine is ready (or at once with it off):
//                               "hint" opens «Поставь координаты», whose first hint
//                               is shown and spoken, and asks for the hint again
//                               KLETOMIR_SPEECH_REPEAT times (default 0): each hint
//                               is closed after 3 s and the next shown 1.5 s later;
//                               "verdict" opens it, closes the hint after 3 s and
//                               1.5 s later checks the untouched table, whose
//                               verdict balloon is answered after 3 s.
//                               The run ends 3 s after the last balloon.
void addSpeechHooks(RunHooks& hooks);
