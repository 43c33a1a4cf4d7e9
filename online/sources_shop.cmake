list(APPEND QUENLOW_SOURCES
  online/FirebaseStorageScript.cpp
  online/NetworkDownloads.cpp
  online/NetworkPopUp.cpp
  online/PurchaseStore.cpp
  online/Resources_Game.cpp
)
