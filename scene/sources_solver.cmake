list(APPEND QUENLOW_SOURCES scene/SolverParts.cpp)
