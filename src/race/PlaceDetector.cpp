#include "race/PlaceDetector.h"

#include "race/UIPlaces.h"

void PlaceDetector::OnTriggerEnter(engine::Collider&) {
    UIPlaces* label = UIPlaces::singleton();
    // The same name again must not restart the fade-in.
    if (!label || label->text() == place) return;
    label->SetBool("fade", false);
    label->setText(place);
}

void PlaceDetector::OnTriggerExit(engine::Collider&) {
    if (UIPlaces* label = UIPlaces::singleton()) label->SetBool("fade", true);
}
