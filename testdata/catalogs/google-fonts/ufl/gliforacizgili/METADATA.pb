name: "Glifora Cizgili"
designer: "Glifora Test"
license: "UFL"
category: "HANDWRITING"
date_added: "2024-01-01"
fonts {
  name: "Glifora Cizgili"
  style: "normal"
  weight: 400
  filename: "GliforaCizgili-Regular.ttf"
  post_script_name: "GliforaCizgili-Regular"
  full_name: "Glifora Cizgili Regular"
  copyright: "Copyright 2024 The Glifora Project Authors"
}
subsets: "latin"
