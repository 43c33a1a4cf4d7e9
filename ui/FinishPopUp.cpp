/*
 * Ends the celebration by one route: the hook when set, otherwise the holder's shooting routine.
 */
#include "ui/FinishPopUp.h"

#include "fx/CoroutinesManager.h"

void FinishPopUp::OnFinishPopUpClosed() {
    if (stopFireworks) {
        stopFireworks();
        return;
    }
    if (CoroutinesManager* holder = CoroutinesManager::Instance())
        CoroutinesManager::Stop(holder->rocketsShooter);
}
