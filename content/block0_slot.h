#pragma once
/* The 70 bytes that the player template holds where a quiz keeps its stored
   block 0 (the constant varloStoredBlock0, in the section ".varlo0"):
   `varlo build` finds this text exactly once in the template and writes the
   quiz's packed block 0 over it. 69 characters and the terminating zero.
   Plain C, so the template's C file and the builder share it. */
#define VARLO_BLOCK0_SLOT_TEXT "[varlo: empty block 0 slot; varlo build writes the packed quiz here.]"
#define VARLO_BLOCK0_SECTION ".varlo0"
