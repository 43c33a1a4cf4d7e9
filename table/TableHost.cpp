/*
 * Lets a dying host unregister itself, unless another has registered since.
 */
#include "table/TableHost.h"

TableHost::~TableHost() { UnregisterHost(); }
