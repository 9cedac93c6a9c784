name: "Glifora Barkod"
designer: "Glifora Test"
license: "APACHE2"
category: "DISPLAY"
date_added: "2024-01-01"
fonts {
  name: "Glifora Barkod"
  style: "normal"
  weight: 400
  filename: "GliforaBarkod-Regular.ttf"
  post_script_name: "GliforaBarkod-Regular"
  full_name: "Glifora Barkod Regular"
  copyright: "Copyright 2024 The Glifora Project Authors"
}
subsets: "latin"
