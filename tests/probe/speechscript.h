#pragma once

#include "startup.h"

// The probe's speech hooks, read from the environment:
//   KLETOMIR_SPEECH=off         the engine is never made (a silent run).
//   KLETOMIR_SPEECH_LOG=1       "speech-ready <ns>" once the engine can speak and
//                               "balloon <ns> <kind>" whenever a balloon opens and
//                               "animation <ns> <name>" whenever the frog begins
//                               one, on standard error (monotonic clock).
//   KLETOMIR_SPEECH_SCRIPT=hint|verdict|press|early|phrases
//                               once the engine is ready (or at once with it off):
//                               "hint" opens «Поставь координаты», whose first hint
//                               is shown and spoken, and asks for the hint again
//                               KLETOMIR_SPEECH_REPEAT times (default 0): each hint
//                               is closed after 3 s and the next shown 1.5 s later;
//                               "verdict" opens it, closes the hint after 3 s and
//                               1.5 s later checks the untouched table, whose
//                               verdict balloon is answered after 3 s;
//                               "press" opens it and presses «Проверка»
//                               KLETOMIR_SPEECH_PRESS_MS (default 1500) after the
//                               hint balloon opened, printing "press <ns>", and
//                               answers the verdict after 4 s;
//                               "phrases" says every phrase of the texts'
//                               catalogue, one after the other, each once the
//                               last has ended and 1 s of quiet has passed,
//                               printing "phrase <ns> <name>\t<spoken form>" and
//                               "phrase-end <ns>".
//                               "early" does not wait for the engine: it opens
//                               «Поставь координаты» 300 ms after the menu is
//                               shown, and the hint stays 10 s as it would.
//                               The run ends 3 s after the last balloon.
void addSpeechHooks(RunHooks& hooks);
