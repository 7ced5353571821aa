#include "engine/image_table.h"

// The picture table arrives with the image services.
int32_t FindImage(int32_t) {
    return -1;
}
