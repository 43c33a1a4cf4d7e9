list(APPEND QUENLOW_SOURCES
  online/DatabaseAccess.cpp
  online/DatabaseRead.cpp
  online/DatabaseValue.cpp
  online/FirebaseDatabaseScript.cpp
  online/Network.cpp
  online/NetworkTime.cpp
  online/OnlineActivity.cpp
  online/PlayerCredential.cpp
  online/PlayerRegistration.cpp
)
