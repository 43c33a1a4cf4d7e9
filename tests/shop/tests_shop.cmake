list(APPEND QUENLOW_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CatalogueTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PurchaseStoreTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShopFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShopGameTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShopFaultsTest.cpp
)
