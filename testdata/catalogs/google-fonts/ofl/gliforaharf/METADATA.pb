name: "Glifora Harf"
designer: "Glifora Test"
license: "OFL"
category: "DISPLAY"
date_added: "2024-01-01"
fonts {
  name: "Glifora Harf"
  style: "normal"
  weight: 700
  filename: "GliforaHarf-Bold.ttf"
  post_script_name: "GliforaHarf-Bold"
  full_name: "Glifora Harf Bold"
  copyright: "Copyright 2024 The Glifora Project Authors"
}
fonts {
  name: "Glifora Harf"
  style: "normal"
  weight: 400
  filename: "GliforaHarf-Regular.ttf"
  post_script_name: "GliforaHarf-Regular"
  full_name: "Glifora Harf Regular"
  copyright: "Copyright 2024 The Glifora Project Authors"
}
subsets: "latin"
subsets: "menu"
