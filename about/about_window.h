#pragma once

#include "about/program_flags.h"
#include "about/splash_host.h"
#include "controls/label.h"
#include "controls/services.h"
#include "controls/timer.h"
#include "controls/window.h"

namespace vardelo {

// The About window: the splash at start-up, later the About box opened from the menu.
class AboutWindow : public Window {
 public:
  AboutWindow(Application& app, Services& services, ProgramFlags& flags, SplashHost& host);

  PictureBox Image1{this, "Image1"};
  PictureBox Image2{this, "Image2"};
  Label Label3{this, "Label3"};
  Label Label1{this, "Label1"};
  Label Label2{this, "Label2"};
  Timer Timer1{this, "Timer1"};

 private:
  void Form_Load();
  void Timer1_Timer();
  void Form_Unload();

  Services& services_;
  ProgramFlags& flags_;
  SplashHost& host_;
};

}  // namespace vardelo
