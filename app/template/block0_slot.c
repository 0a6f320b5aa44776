/* Block 0 of the player template: a slot that `varlo build` fills with a
   quiz's packed block 0 when it makes a quiz executable from the template.
   Until then the player finds no quiz and says so. */
#include "content/block0_slot.h"

extern const unsigned char varloStoredBlock0[70];
__attribute__((section(VARLO_BLOCK0_SECTION), used)) const unsigned char varloStoredBlock0[70] = VARLO_BLOCK0_SLOT_TEXT;

_Static_assert(sizeof VARLO_BLOCK0_SLOT_TEXT == 70, "the slot holds exactly one stored block 0");
