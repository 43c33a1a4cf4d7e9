# The local cloud's measures link the cloud library alone, not the game: a Google
# Benchmark of Start (the game starts the server in its own process at start-up) and a
# load program that prints requests per second and latencies.
add_executable(cloud_start_bench ${CMAKE_CURRENT_LIST_DIR}/cloud_start_bench.cpp)
target_link_libraries(cloud_start_bench PRIVATE quenlow_cloud benchmark::benchmark)
add_executable(cloud_load ${CMAKE_CURRENT_LIST_DIR}/cloud_load.cpp)
target_link_libraries(cloud_load PRIVATE quenlow_cloud nlohmann_json::nlohmann_json)
