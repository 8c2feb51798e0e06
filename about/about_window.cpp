#include "about/about_window.h"

namespace vardelo {

AboutWindow::AboutWindow(Application& app, Services& services, ProgramFlags& flags,
                         SplashHost& host)
    : Window(app, "Form2"), services_(services), flags_(flags), host_(host) {
  setCaption(ansi("About me"));
  setBorderStyle(BorderStyle::FixedDialog);
  setMinimiseBox(false);
  setShowInTaskbar(false);
  setBounds({0, 0, 5580, 3150});

  Image1.setBounds({90, 360, 4230, 1875});
  Image1.setBorder(false);
  Image1.setPicture({"about", 282, 125});
  Image2.setBounds({4470, 315, 420, 375});
  Image2.setBorder(false);

  placeLabel(Label3, {3645, 675, 435, 240}, Colour::rgb(192, 0, 0), {"Tahoma", 9.75, true}, "V2.0");
  placeLabel(Label1, {360, 2160, 3615, 330}, Colour::rgb(0, 0, 128),
             {"Times New Roman", 14.25, true}, "Mail to : contact@vardelo.org");
  placeLabel(Label2, {315, 2610, 4755, 570}, Colour::rgb(255, 0, 0), {"Tahoma", 9.75, false},
             "        هذا البرنامج مجاني للاستعمال الشخصي، و يمنع بيعه          "
             "Logiciel gratuit pour usage privé, vente interdite  ");
  Label2.setAutoSize(false);  // the text wraps inside its box

  onLoad = [this] { Form_Load(); };
  onClick = [this] { close(); };
  Image1.onClick = [this] { close(); };
  onEscape = [this] { close(); };
  Timer1.onTick = [this] { Timer1_Timer(); };
  onUnload = [this](bool&) { Form_Unload(); };
}

void AboutWindow::Form_Load() {
  Timer1.setInterval(500);  // runs from the moment the window is loaded
  setIcon(host_.programIcon());
  Image2.setPicture(host_.programIcon());
  centreOn(services_.screen.widthTwips(), services_.screen.heightTwips());
  setBackColour(Colour::rgb(195, 245, 71));
  setTopMost(true);
  flags_.aProposOuvert = 1;
}

void AboutWindow::Timer1_Timer() {
  if (flags_.aPropos != 0) return;
  host_.showCardWindow();
  close();  // already closed when the card window's first display ended the splash
}

void AboutWindow::Form_Unload() {
  if (flags_.aPropos == 0) {
    // Out of sight first: the splash stays on top, and what the load has to say must not
    // lie beneath it.
    hide();
    host_.loadCurrentCardFile();
    host_.showCardWindow();
  }
  Timer1.setInterval(0);  // it belongs to the window, and stops with it
  flags_.aProposOuvert = 0;
}

}  // namespace vardelo
