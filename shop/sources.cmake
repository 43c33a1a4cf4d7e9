list(APPEND QUENLOW_SOURCES
  shop/Shop.cpp
  shop/ShopElement.cpp
)
