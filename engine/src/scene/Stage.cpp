/*
 * Hands every caller the same Stage, built on the first call.
 */
#include "engine/scene/Stage.h"

namespace engine {

Stage& sharedStage()
{
    static Stage stage;
    return stage;
}

} // namespace engine
